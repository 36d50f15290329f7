/*
 * Holds the camera names as compile-time C strings, usable without an instance.
 */
#pragma once

/// Shared constant names.
class ConstantContainer {
public:
    class CameraNames {
    public:
        static constexpr const char* PLAY_CAM = "PlayCam";
        static constexpr const char* WIN_CAM = "WinCam";
    };
};
