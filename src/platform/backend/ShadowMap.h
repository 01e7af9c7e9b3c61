// The sun's depth map: a depth texture sampled with hardware comparison.
#pragma once

namespace hr {

class ShadowMap {
public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the map as the target and clears it.
    void beginPass() const;
    void bindTexture(int unit) const;
    int size() const { return size_; }

private:
    int size_;
    unsigned fbo_ = 0, texture_ = 0;
};

}  // namespace hr
