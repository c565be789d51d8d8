// Per-pixel colour passes of 32-bit images: a 4 x 4 colour transform (row-major, applied to
// (R, G, B, A)), a saturation change about the pixel's luma, and a clamp of the colour to bounds.
Texture2D Tex0 : register(t0);
SamplerState Sampler : register(s0);

cbuffer TransformConstants : register(b0)
{
    row_major float4x4 matColorTransform;
};

struct PixelIn {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

float4 ColorTransform(PixelIn input) : SV_Target
{
    float4 colour = Tex0.Sample(Sampler, input.texCoord);
    return saturate(mul(matColorTransform, colour));
}
