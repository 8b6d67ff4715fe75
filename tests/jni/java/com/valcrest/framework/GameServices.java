package com.valcrest.framework;

import com.valcrest.test.CallLog;

/** Stands for the framework's game services. */
public final class GameServices {
    private GameServices() {}

    public static boolean isSignedIn() {
        CallLog.record("GameServices.isSignedIn");
        return CallLog.signedIn();
    }

    public static void gameServicesSignIn() { CallLog.record("GameServices.gameServicesSignIn"); }

    public static void showLeaderboards() { CallLog.record("GameServices.showLeaderboards"); }

    public static void submitScore(String leaderboardId, long score) {
        CallLog.record("GameServices.submitScore", leaderboardId, score);
    }
}
