#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error "platform/web/WebInput.h is internal to the engine's web backend"
#endif

/// Turns the page's touch, mouse, key, focus and visibility events into engine
/// input (InputFeed) and app notices (AppEvents). Positions arrive in CSS
/// pixels (touches from the canvas's top-left corner, the mouse from the
/// page's) and are handed on in drawing-buffer pixels from the canvas's
/// bottom-left corner.
class WebInput {
public:
    /// Registers the callbacks on the canvas (`selector`) and the window; once.
    void Attach(const char* selector);
    /// The canvas's place on the page and size in CSS pixels, and its size in
    /// drawing-buffer pixels, for converting positions.
    void SetSizes(double left, double top, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    bool hidden() const { return hidden_; }

    // Called from the event callbacks.
    void Touch(int eventType, int id, long x, long y);
    void Mouse(int eventType, int button, long clientX, long clientY);
    void Key(bool down, const char* key, bool repeat);
    void Visibility(bool hidden);
    void Focus(bool gained);

private:
    float PixelX(double x) const { return static_cast<float>(x) * scaleX_; }
    float PixelY(double y) const { return static_cast<float>(pixelHeight_) - static_cast<float>(y) * scaleY_; }
    double left_ = 0, top_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    int pixelHeight_ = 1;
    bool hidden_ = false;
};
