#pragma once

// What the character selection tells the title. Every operation does nothing by default;
// the title implements them and sets itself as the overlay's delegate right after creating
// it. The order of the operations is part of the design; keep it.
class CharactersLayerDelegate {
public:
    virtual ~CharactersLayerDelegate() = default;

    virtual void charactersLy_End_Delegate() {}                                // closed
    virtual void charactersLy_AndroidKeyChangeAction_Delegate() {}             // fully open
    virtual void charactersLy_CoinChange_Delegate(int coins) { (void)coins; }  // balance after an unlock
    virtual void charactersLy_ChangeScene_Delegate() {}                        // play pressed
    virtual void charactersLy_AndroidStateChange_Delegate(bool busy) {
        (void)busy;
    }  // unlock running or done
};
