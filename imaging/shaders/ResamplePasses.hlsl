// Resampling: the tap filter sums weight x bilinear fetch at each entry's offset (two taps per
// fetch) and scales by 1 / sum of weights; the bilinear pass is one hardware-filtered fetch.
Texture2D texInput : register(t0);
Texture2D texInputUVOrUPlane : register(t1);
SamplerState Sampler : register(s0);

cbuffer FilterConstants : register(b0)
{
    float2 vfInputSizePixels;
    float fInverseWeightSum;
    float2 vfInverseInputSizePixels;
    float fSnapPositionBoolean;
    float2 vfInputChromaSizePixels;
    float2 vfInverseChromaSizePixels;
    float4 arKernels[27];
};

struct PixelIn {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

// The shader compiler at hand has no calls of our own functions and no loops over indexed
// constants: the 27 taps are written out, one single-line macro per tap.
#define TAP_MAIN(i) sum += arKernels[i].z * texInput.Sample(Sampler, input.texCoord + arKernels[i].xy)
#define TAP_CHROMA(i) sum += arKernels[i].z * texInputUVOrUPlane.Sample(Sampler, input.texCoord + arKernels[i].xy)

float4 FilterMain(PixelIn input) : SV_Target
{
    float4 sum = 0;
    TAP_MAIN(0); TAP_MAIN(1); TAP_MAIN(2);
    TAP_MAIN(3); TAP_MAIN(4); TAP_MAIN(5);
    TAP_MAIN(6); TAP_MAIN(7); TAP_MAIN(8);
    TAP_MAIN(9); TAP_MAIN(10); TAP_MAIN(11);
    TAP_MAIN(12); TAP_MAIN(13); TAP_MAIN(14);
    TAP_MAIN(15); TAP_MAIN(16); TAP_MAIN(17);
    TAP_MAIN(18); TAP_MAIN(19); TAP_MAIN(20);
    TAP_MAIN(21); TAP_MAIN(22); TAP_MAIN(23);
    TAP_MAIN(24); TAP_MAIN(25); TAP_MAIN(26);
    return sum * fInverseWeightSum;
}

float4 FilterChroma(PixelIn input) : SV_Target
{
    float4 sum = 0;
    TAP_CHROMA(0); TAP_CHROMA(1); TAP_CHROMA(2);
    TAP_CHROMA(3); TAP_CHROMA(4); TAP_CHROMA(5);
    TAP_CHROMA(6); TAP_CHROMA(7); TAP_CHROMA(8);
    TAP_CHROMA(9); TAP_CHROMA(10); TAP_CHROMA(11);
    TAP_CHROMA(12); TAP_CHROMA(13); TAP_CHROMA(14);
    TAP_CHROMA(15); TAP_CHROMA(16); TAP_CHROMA(17);
    TAP_CHROMA(18); TAP_CHROMA(19); TAP_CHROMA(20);
    TAP_CHROMA(21); TAP_CHROMA(22); TAP_CHROMA(23);
    TAP_CHROMA(24); TAP_CHROMA(25); TAP_CHROMA(26);
    return float4(sum.rg * fInverseWeightSum, 0, 1);
}

float4 BilinearMain(PixelIn input) : SV_Target
{
    return texInput.Sample(Sampler, input.texCoord);
}

float4 BilinearChroma(PixelIn input) : SV_Target
{
    return float4(texInputUVOrUPlane.Sample(Sampler, input.texCoord).rg, 0, 1);
}
