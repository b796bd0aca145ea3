// The unit that builds the test targets' shared precompiled header (see CMakeLists.txt).
