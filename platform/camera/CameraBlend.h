#pragma once
#include <utility>

#include "platform/scenes/Reflection.h"

/// How a camera change eases from the old shot to the new one.
enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };
template <>
struct EnumNames<CameraBlendStyle> {
    static constexpr std::pair<const char*, CameraBlendStyle> names[] = {
        {"Cut", CameraBlendStyle::Cut},       {"EaseInOut", CameraBlendStyle::EaseInOut},
        {"EaseIn", CameraBlendStyle::EaseIn}, {"EaseOut", CameraBlendStyle::EaseOut},
        {"HardIn", CameraBlendStyle::HardIn}, {"HardOut", CameraBlendStyle::HardOut},
        {"Linear", CameraBlendStyle::Linear}};
};

/// A blend: its easing and its length in seconds of game time (0 or Cut = a cut).
struct CameraBlend {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;

    /// Share of the new shot after fraction `t` (0..1) of the blend: 0 at the start, 1 at the end.
    /// EaseIn starts slowly and arrives at speed; EaseOut leaves at speed and settles slowly.
    static float Weight(CameraBlendStyle style, float t);
};

/// Blends in data files: {"style": "EaseIn", "time": 1}.
template <>
struct FieldCodec<CameraBlend> : FieldCodecBase<CameraBlend> {
    static const char* Name() { return "camera blend"; }
    static void Read(const Json& j, CameraBlend& v, ReadContext& ctx) {
        if (!j.is_object()) field_detail::Fail("{\"style\": ..., \"time\": seconds}", j);
        for (const auto& [key, value] : j.items()) {
            if (key == "style")
                FieldCodec<CameraBlendStyle>::Read(value, v.style, ctx);
            else if (key == "time")
                FieldCodec<float>::Read(value, v.time, ctx);
            else
                throw DataError("unknown blend setting \"" + key + "\"");
        }
        if (!(v.time >= 0.0f)) throw DataError("a blend time must be 0 or more");
    }
    static Json Write(const CameraBlend& v) {
        return Json{{"style", FieldCodec<CameraBlendStyle>::Write(v.style)}, {"time", v.time}};
    }
};
