// The JSON side of field tables, for the loader and whatever else reads or writes scene JSON
// (the trace, a codec of its own): a value read or written through its type's codec.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/StrictJson.h"
#include "platform/scene/Fields.h"

namespace hr {

namespace detail {
// Throws FieldError "expected <what>, got <excerpt of j>" unless `ok`.
void expect(bool ok, const char* what, const Json& j);
}  // namespace detail

template <class V>
void readValue(V& v, const Json& j, const FieldContext& ctx) {
    const ValueCodec& codec = FieldCodec<V>::codec();
    codec.read(codec, &v, j, ctx);
}

template <class V>
Json writeValue(const V& v) {
    const ValueCodec& codec = FieldCodec<V>::codec();
    return codec.write(codec, &v);
}

template <class V>
void remapValue(V& v, const RefMapper& objects, const RefMapper& components) {
    const ValueCodec& codec = FieldCodec<V>::codec();
    if (codec.remap) codec.remap(codec, &v, objects, components);
}

}  // namespace hr
