#pragma once

// What the options overlay tells the title. Every operation does nothing by default; the
// title implements them and sets itself as the overlay's delegate right after creating it.
// The order of the operations is part of the design; keep it.
class OptionLayerDelegate {
public:
    virtual ~OptionLayerDelegate() = default;

    virtual void optionLy_End_Delegate() {}                     // closed by its back button or Back
    virtual void optionLy_AndroidKeyChangeAction_Delegate() {}  // fully open
};
