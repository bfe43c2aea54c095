#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "orlith/instance/activation.h"

namespace orlith::instance {

using Proof = std::array<std::uint8_t, 32>;

// HMAC-SHA-256 keyed by the secret's text as written in "endpoint.json". The owner proves that it
// knows the secret for the launch's nonce; the launch proves it for the nonce and its activation.
Proof server_proof(std::string_view secret, std::string_view nonce);
Proof client_proof(std::string_view secret, std::string_view nonce, Activation const& activation);

// Compares in constant time, so that a wrong proof tells nothing of the right one.
bool proofs_equal(Proof const& expected, std::span<std::uint8_t const> given);

}  // namespace orlith::instance
