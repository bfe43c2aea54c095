/*
 * Stateless float functions that turn a pixel centre and a shape's geometry into a distance or an
 * alpha the tests compare with drawn pixels. A shadow sums blur_along_x, which rests on
 * erf_approx, weighted by gaussian. A distance from quad_sdf, negative inside the shape, becomes
 * coverage through saturate(0.5 - distance).
 */
#pragma once

// The shader math redone on the CPU for single pixels, to check what the GPU drew.

#include <algorithm>
#include <cmath>

namespace vorn_linux::testing::reference {

inline float saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }

inline float quad_sdf(float px, float py, float x, float y, float w, float h, float radius)
{
    float hx = w / 2, hy = h / 2;
    float vx = px - (x + hx), vy = py - (y + hy);
    float qx = std::fabs(vx) - hx + radius, qy = std::fabs(vy) - hy + radius;
    // For x 80, y 10, 60 by 40, radius 12, the centre (83.5, 13.5) gives qx = qy = 8.5 and a
    // distance of 12.02 - 12 = 0.02, so coverage is 0.48.
    if (radius == 0) {
        return std::max(qx, qy);
    }
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(0.0f, std::max(qx, qy)) - radius;
}

inline float erf_approx(float x)
{
    float s = x < 0 ? -1.0f : (x > 0 ? 1.0f : 0.0f);
    float a = std::fabs(x);
    float r = 1 + (0.278393f + (0.230389f + (0.000972f + 0.078108f * a) * a) * a) * a;
    r *= r;
    return s - s / (r * r);
}

inline float gaussian(float x, float sigma)
{
    return std::exp(-(x * x) / (2 * sigma * sigma)) / (std::sqrt(2 * 3.14159265f) * sigma);
}

inline float blur_along_x(float x, float y, float sigma, float corner, float hx, float hy)
{
    // Zero on the straight rows and negative beside a corner, where it pulls the half width in to
    // the arc.
    float delta = std::min(hy - corner - std::fabs(y), 0.0f);
    float curved = hx - corner + std::sqrt(std::max(0.0f, corner * corner - delta * delta));
    float k = std::sqrt(0.5f) / sigma;
    return 0.5f * (erf_approx((x + curved) * k) - erf_approx((x - curved) * k));
}

// The alpha of a drop shadow at a fragment centre.
inline float shadow_alpha(float px, float py, float x, float y, float w, float h, float radius, float sigma)
{
    float hx = w / 2, hy = h / 2;
    float pointx = px - (x + hx), pointy = py - (y + hy);
    // Sampling stays where the shape and 3 sigma overlap; with no overlap start equals end, step
    // is 0 and so is the alpha.
    float low = pointy - hy, high = pointy + hy;
    float start = std::clamp(-3 * sigma, low, high);
    float end = std::clamp(3 * sigma, low, high);
    float step = (end - start) / 4;
    float yy = start + step / 2;
    float alpha = 0;
    for (int i = 0; i < 4; ++i) {
        alpha += blur_along_x(pointx, pointy - yy, sigma, radius, hx, hy) * gaussian(yy, sigma) * step;
        yy += step;
    }
    return alpha;
}

inline float wavy_alpha(float px, float py, float x, float y, float h, float thickness)
{
    float stx = (px - x) / h;
    float sty = (py - y) / h - 0.5f;
    float frequency = 3.14159265f * 2 * thickness / h;
    float amplitude = thickness * 0.8f / h;
    float sine = std::sin(stx * frequency) * amplitude;
    float slope = std::cos(stx * frequency) * amplitude * frequency;
    // Dividing by the curve's slope length turns the vertical gap into an approximate
    // perpendicular one; h brings it back to pixels.
    float distance = (sty - sine) / std::sqrt(1 + slope * slope) * h;
    return saturate(0.5f - std::max(-(distance + thickness / 2), distance - thickness / 2));
}

inline float fade(float x, float end, float width) { return width <= 0 ? 1.0f : saturate((end - x) / width); }

}  // namespace vorn_linux::testing::reference
