// The host of the precompiled headers of a kind of target: no code of its own.
