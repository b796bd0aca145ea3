#pragma once
/// `RenderScale`: how many drawing-buffer pixels the page draws per CSS pixel, adapted to the
/// frame times measured so the game holds 60 frames per second. A phone's pixel ratio of 3 with
/// multisampling can be more than its GPU (or a software renderer) fills each frame, while the
/// game's own work is far under a millisecond: fewer pixels are the cheap fix.
///
/// Frames are judged in windows of `WindowFrames`. A window whose mean interval is slower than
/// 50 frames per second lowers the scale at once, by the square root of the time it is over
/// (the work grows with the pixels, the square of the scale), down to `floor`; the scale that
/// was too slow is remembered. Only after two seconds of windows faster than 55 frames per
/// second does the scale climb, a step at a time, to at most `cap` and not to the remembered
/// scale until ten seconds of good frames have passed (so it does not see-saw). A frame longer
/// than a quarter of a second (a hitch, the page hidden) is no measure and is left out.

namespace kiln {

class RenderScale {
public:
    static constexpr int WindowFrames = 30;

    /// Starts at `start` (clamped into [floor, cap]).
    RenderScale(float floor, float cap, float start);

    /// Counts one frame's interval; true when the scale changed.
    bool AddFrame(double seconds);
    float Scale() const { return scale; }
    float Floor() const { return floor; }
    float Cap() const { return cap; }
    /// The mean frame interval of the last full window, in seconds (0 before the first).
    double LastWindowSeconds() const { return lastWindow; }

private:
    bool Judge(double mean);

    float floor, cap, scale;
    double sum = 0;
    int frames = 0;
    double lastWindow = 0;
    int goodWindows = 0;  ///< windows in a row faster than 55 frames per second
    float tooSlow = 0;  ///< the lowest scale found too slow lately; 0: none
};

}  // namespace kiln
