package com.valcrest.test;

import java.util.ArrayList;
import java.util.List;

/** Every call the stand-in host classes receive, as "Class.method(type value, ...)". */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();
    private static String version = "1.0.0";
    private static boolean signedIn = false;

    private CallLog() {}

    public static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(describe(args[i]));
        }
        calls.add(line.append(')').toString());
    }

    /** The calls recorded since the last take, oldest first. */
    public static synchronized String[] take() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    public static synchronized void setVersion(String value) { version = value; }
    public static synchronized String version() { return version; }
    public static synchronized void setSignedIn(boolean value) { signedIn = value; }
    public static synchronized boolean signedIn() { return signedIn; }

    // Primitive arguments arrive boxed, so the box names the parameter's type.
    private static String describe(Object value) {
        if (value == null) return "null";
        if (value instanceof String) return "String \"" + value + "\"";
        if (value instanceof Integer) return "int " + value;
        if (value instanceof Long) return "long " + value;
        if (value instanceof Boolean) return "boolean " + value;
        return value.getClass().getName() + " " + value;
    }
}
