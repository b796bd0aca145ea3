// The unit that builds the shared precompiled header of our libraries and programs (Pch.cmake).
