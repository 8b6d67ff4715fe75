package com.valcrest.test;

/** A host class that has none of the methods the game calls. */
public final class EmptyHost {
    private EmptyHost() {}
}
