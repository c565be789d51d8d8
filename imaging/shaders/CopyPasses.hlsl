// Plain sampling passes: copies of 32-bit images and of the planes of YCbCr images, and colour
// inversion. No sampler is bound for image passes: the default one filters linearly and clamps.
Texture2D Tex0 : register(t0);
Texture2D Tex1 : register(t1);
Texture2D YChannel : register(t0);
Texture2D UChannel : register(t1);
Texture2D VChannel : register(t2);
SamplerState Sampler : register(s0);

struct PixelIn {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

float4 Copy(PixelIn input) : SV_Target
{
    return Tex0.Sample(Sampler, input.texCoord);
}

// Chroma of a two-plane source into the chroma target: (Cb, Cr).
float4 CopyChroma(PixelIn input) : SV_Target
{
    return float4(Tex1.Sample(Sampler, input.texCoord).rg, 0, 1);
}

float4 PlanarLuma(PixelIn input) : SV_Target
{
    return float4(YChannel.Sample(Sampler, input.texCoord).r, 0, 0, 1);
}

// The separate U and V planes interleaved into the chroma target.
float4 PlanarChroma(PixelIn input) : SV_Target
{
    return float4(UChannel.Sample(Sampler, input.texCoord).r, VChannel.Sample(Sampler, input.texCoord).r, 0, 1);
}

float4 Invert(PixelIn input) : SV_Target
{
    float4 colour = Tex0.Sample(Sampler, input.texCoord);
    return float4(1.0 - colour.rgb, colour.a);
}
