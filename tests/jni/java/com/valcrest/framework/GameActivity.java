package com.valcrest.framework;

import com.valcrest.test.CallLog;

/** Stands for the framework's activity. */
public final class GameActivity {
    private GameActivity() {}

    public static void openURL_Action(String url) { CallLog.record("GameActivity.openURL_Action", url); }

    public static void shareAction(String text, String imagePath, boolean withImage) {
        CallLog.record("GameActivity.shareAction", text, imagePath, withImage);
    }
}
