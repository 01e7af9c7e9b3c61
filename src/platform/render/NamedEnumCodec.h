// Field codec for an enum written in scene files by name ("box", "fire"); an unknown name is
// bad content and the message lists the names that are known.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/scene/Fields.h"

namespace hr {

template <class E, const auto& Names>
struct NamedEnumCodec {
    static std::string typeName() {
        std::string s = "one of ";
        for (size_t i = 0; i < Names.size(); ++i) s += (i ? ", " : "") + std::string(Names[i]);
        return s;
    }
    static bool parse(std::string_view name, E& out) {
        for (size_t i = 0; i < Names.size(); ++i)
            if (Names[i] == name) {
                out = static_cast<E>(i);
                return true;
            }
        return false;
    }
    static void read(E& v, const Json& j, const FieldContext&) {
        if (!j.is_string() || !parse(j.get<std::string>(), v))
            throw FieldError("expected " + typeName() + ", got " + jsonExcerpt(j));
    }
    static Json write(E v) { return std::string(Names[static_cast<size_t>(v)]); }
    static void remap(E&, const RefMapper&, const RefMapper&) {}
};

}  // namespace hr
