// Conversions between RGB and BT.601 video-range YCbCr. The matrices come as constants: offsets
// then one row per output channel.
Texture2D luminanceChannel : register(t0);
Texture2D chrominanceChannel : register(t1);
Texture2D YChannel : register(t0);
Texture2D UChannel : register(t1);
Texture2D VChannel : register(t2);
Texture2D Tex : register(t0);
SamplerState Sampler : register(s0);

cbuffer YuvToRgbConstants : register(b0)
{
    float3 f3CCIRCorrection;
    float3 f3YUVToR;
    float3 f3YUVToG;
    float3 f3YUVToB;
};

cbuffer RgbToYuvConstants : register(b0)
{
    float4 f4RGB1ToY;
    float4 f4RGB1ToU;
    float4 f4RGB1ToV;
};

struct PixelIn {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

// The shader compiler at hand inlines no functions of our own: the conversion is a macro.
#define TO_RGB(yuv) float4(saturate(float3(dot((yuv) + f3CCIRCorrection, f3YUVToR), \
                                           dot((yuv) + f3CCIRCorrection, f3YUVToG), \
                                           dot((yuv) + f3CCIRCorrection, f3YUVToB))), 1)

float4 Nv12ToRgb(PixelIn input) : SV_Target
{
    float y = luminanceChannel.Sample(Sampler, input.texCoord).r;
    float2 cbcr = chrominanceChannel.Sample(Sampler, input.texCoord).rg;
    return TO_RGB(float3(y, cbcr));
}

float4 PlanarToRgb(PixelIn input) : SV_Target
{
    float y = YChannel.Sample(Sampler, input.texCoord).r;
    float cb = UChannel.Sample(Sampler, input.texCoord).r;
    float cr = VChannel.Sample(Sampler, input.texCoord).r;
    return TO_RGB(float3(y, cb, cr));
}

float4 RgbToLuma(PixelIn input) : SV_Target
{
    float4 rgb1 = float4(Tex.Sample(Sampler, input.texCoord).rgb, 1);
    return float4(saturate(dot(rgb1, f4RGB1ToY)), 0, 0, 1);
}

// Drawn at chroma size: the linear fetch at a chroma pixel's centre averages its 2 x 2 pixels.
float4 RgbToChroma(PixelIn input) : SV_Target
{
    float4 rgb1 = float4(Tex.Sample(Sampler, input.texCoord).rgb, 1);
    return float4(saturate(dot(rgb1, f4RGB1ToU)), saturate(dot(rgb1, f4RGB1ToV)), 0, 1);
}
