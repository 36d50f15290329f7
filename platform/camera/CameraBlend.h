#pragma once
#include "platform/scenes/Reflection.h"
#include "platform/tween/Ease.h"

/// How a camera change eases from the old shot to the new one: the curve, by the same ease
/// names as tweens (Ease::InQuad is the plain ease-in, Ease::OutQuad the ease-out), and the
/// length in seconds of game time. A time of 0 is a cut.
struct CameraBlend {
    Ease style = Ease::InOutQuad;
    float time = 2.0f;

    /// Share of the new shot after fraction `t` (0..1) of the blend: 0 at the start, 1 at the end.
    static float Weight(Ease style, float t) { return Evaluate(style, t); }
    bool isCut() const { return !(time > 0.0f); }
};

/// Blends in data files: {"style": "InQuad", "time": 1}.
template <>
struct FieldCodec<CameraBlend> : FieldCodecBase<CameraBlend> {
    static const char* Name() { return "camera blend"; }
    static void Read(const Json& j, CameraBlend& v, ReadContext& ctx) {
        if (!j.is_object()) field_detail::Fail("{\"style\": ..., \"time\": seconds}", j);
        for (const auto& [key, value] : j.items()) {
            if (key == "style")
                FieldCodec<Ease>::Read(value, v.style, ctx);
            else if (key == "time")
                FieldCodec<float>::Read(value, v.time, ctx);
            else
                throw DataError("unknown blend setting \"" + key + "\"");
        }
        if (!(v.time >= 0.0f)) throw DataError("a blend time must be 0 or more");
    }
    static Json Write(const CameraBlend& v) {
        return Json{{"style", FieldCodec<Ease>::Write(v.style)}, {"time", v.time}};
    }
};
