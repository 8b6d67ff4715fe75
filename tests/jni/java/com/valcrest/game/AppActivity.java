package com.valcrest.game;

import com.valcrest.test.CallLog;

/** Stands for the application's main activity. */
public final class AppActivity {
    private AppActivity() {}

    public static void disposable_Notification_Setting_0(String text, int seconds) {
        CallLog.record("AppActivity.disposable_Notification_Setting_0", text, seconds);
    }

    public static void disposable_Notification_Setting_1(String text, int seconds) {
        CallLog.record("AppActivity.disposable_Notification_Setting_1", text, seconds);
    }

    public static void disposable_Notification_Setting_2(String text, int seconds) {
        CallLog.record("AppActivity.disposable_Notification_Setting_2", text, seconds);
    }

    public static void notification_Delete() { CallLog.record("AppActivity.notification_Delete"); }

    public static void everyday_Notification_Setting(String text, int hour, int minute) {
        CallLog.record("AppActivity.everyday_Notification_Setting", text, hour, minute);
    }

    public static String getCheckVersion() {
        CallLog.record("AppActivity.getCheckVersion");
        return CallLog.version();
    }
}
