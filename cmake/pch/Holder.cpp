// The target that compiles a shared precompiled header; it has no code.
