// Saturation of 32-bit images: each colour moves away from (above 1) or towards (below 1) the grey of
// its luma (weights 0.299, 0.587, 0.114); alpha kept.
Texture2D Tex0 : register(t0);
SamplerState Sampler : register(s0);

cbuffer SaturationConstants : register(b0)
{
    float fSaturation;
};

struct PixelIn {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

float4 Saturation(PixelIn input) : SV_Target
{
    float4 colour = Tex0.Sample(Sampler, input.texCoord);
    float luma = dot(colour.rgb, float3(0.299, 0.587, 0.114));
    return float4(saturate(luma + (colour.rgb - luma) * fSaturation), colour.a);
}
