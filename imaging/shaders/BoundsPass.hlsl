// Colour bounds of 32-bit images: each colour channel clamped between its lower and upper bound (0..1);
// alpha kept.
Texture2D Tex0 : register(t0);
SamplerState Sampler : register(s0);

cbuffer BoundsConstants : register(b0)
{
    float4 LowerBoundsRGB;
    float4 UpperBoundsRGB;
};

struct PixelIn {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

float4 Bounds(PixelIn input) : SV_Target
{
    float4 colour = Tex0.Sample(Sampler, input.texCoord);
    return float4(clamp(colour.rgb, LowerBoundsRGB.rgb, UpperBoundsRGB.rgb), colour.a);
}
