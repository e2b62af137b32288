#pragma once

#include "result.h"

#include <QString>

#include <nlohmann/json.hpp>

// A list that the user pastes or drops onto the main screen as text: a share
// link (any link whose query carries `data`, as an incoming link) or exactly
// one share text. Blanks around it (a copied line's end) do not count.
namespace PastedList {

// The decoded payload, or "Cannot read text" for anything else.
[[nodiscard]] Result<nlohmann::ordered_json> read(const QString &text);

} // namespace PastedList
