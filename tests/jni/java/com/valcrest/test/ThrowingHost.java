package com.valcrest.test;

/** A host class whose every method is reached and then throws. */
public final class ThrowingHost {
    private ThrowingHost() {}

    private static RuntimeException fail(String method) {
        CallLog.record("ThrowingHost." + method);
        return new IllegalStateException("host unavailable");
    }

    public static void disposable_Notification_Setting_0(String text, int seconds) {
        throw fail("disposable_Notification_Setting_0");
    }

    public static void notification_Delete() { throw fail("notification_Delete"); }

    public static void everyday_Notification_Setting(String text, int hour, int minute) {
        throw fail("everyday_Notification_Setting");
    }

    public static String getCheckVersion() { throw fail("getCheckVersion"); }

    public static void openURL_Action(String url) { throw fail("openURL_Action"); }

    public static void shareAction(String text, String imagePath, boolean withImage) {
        throw fail("shareAction");
    }

    public static boolean isSignedIn() { throw fail("isSignedIn"); }

    public static void gameServicesSignIn() { throw fail("gameServicesSignIn"); }

    public static void showLeaderboards() { throw fail("showLeaderboards"); }

    public static void submitScore(String leaderboardId, long score) { throw fail("submitScore"); }
}
