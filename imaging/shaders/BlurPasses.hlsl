// The two passes of the GPU blur of 32-bit images: a bell-shaped kernel (1 - d^2 / (radius + 1)^2)^2,
// close to a Gaussian of standard deviation radius / 3 and made of plain arithmetic (the shader
// compiler at hand has no exponential, no working loops and no nested macro arguments: the taps are
// written out), along rows (first pass) and along columns (second pass), over 64 taps each side;
// taps past the radius weigh 0.
// vParameters: source width, source height, radius, unused.
Texture2D Tex0 : register(t0);
SamplerState Sampler : register(s0);

cbuffer PassConstants : register(b0)
{
    float4 vParameters;
};

struct PixelIn {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

// One tap pair at distance d: the sample on each side and its weight.
#define TAP(d) falloff = max(1.0 - (d) * (d) / (reach * reach), 0.0); sum += falloff * falloff * (Tex0.Sample(Sampler, input.texCoord + step * (d)) + Tex0.Sample(Sampler, input.texCoord - step * (d))); weightSum += 2.0 * falloff * falloff;

float4 BlurFirst(PixelIn input) : SV_Target
{
    float2 step = float2(1.0 / vParameters.x, 0.0);
    float reach = abs(vParameters.z) + 1.0;
    float4 sum = Tex0.Sample(Sampler, input.texCoord);
    float weightSum = 1.0;
    float falloff = 0.0;
    TAP(1.0) TAP(2.0) TAP(3.0) TAP(4.0) TAP(5.0) TAP(6.0) TAP(7.0) TAP(8.0)
    TAP(9.0) TAP(10.0) TAP(11.0) TAP(12.0) TAP(13.0) TAP(14.0) TAP(15.0) TAP(16.0)
    TAP(17.0) TAP(18.0) TAP(19.0) TAP(20.0) TAP(21.0) TAP(22.0) TAP(23.0) TAP(24.0)
    TAP(25.0) TAP(26.0) TAP(27.0) TAP(28.0) TAP(29.0) TAP(30.0) TAP(31.0) TAP(32.0)
    TAP(33.0) TAP(34.0) TAP(35.0) TAP(36.0) TAP(37.0) TAP(38.0) TAP(39.0) TAP(40.0)
    TAP(41.0) TAP(42.0) TAP(43.0) TAP(44.0) TAP(45.0) TAP(46.0) TAP(47.0) TAP(48.0)
    TAP(49.0) TAP(50.0) TAP(51.0) TAP(52.0) TAP(53.0) TAP(54.0) TAP(55.0) TAP(56.0)
    TAP(57.0) TAP(58.0) TAP(59.0) TAP(60.0) TAP(61.0) TAP(62.0) TAP(63.0) TAP(64.0)
    return sum / weightSum;
}

float4 BlurSecond(PixelIn input) : SV_Target
{
    float2 step = float2(0.0, 1.0 / vParameters.y);
    float reach = abs(vParameters.z) + 1.0;
    float4 sum = Tex0.Sample(Sampler, input.texCoord);
    float weightSum = 1.0;
    float falloff = 0.0;
    TAP(1.0) TAP(2.0) TAP(3.0) TAP(4.0) TAP(5.0) TAP(6.0) TAP(7.0) TAP(8.0)
    TAP(9.0) TAP(10.0) TAP(11.0) TAP(12.0) TAP(13.0) TAP(14.0) TAP(15.0) TAP(16.0)
    TAP(17.0) TAP(18.0) TAP(19.0) TAP(20.0) TAP(21.0) TAP(22.0) TAP(23.0) TAP(24.0)
    TAP(25.0) TAP(26.0) TAP(27.0) TAP(28.0) TAP(29.0) TAP(30.0) TAP(31.0) TAP(32.0)
    TAP(33.0) TAP(34.0) TAP(35.0) TAP(36.0) TAP(37.0) TAP(38.0) TAP(39.0) TAP(40.0)
    TAP(41.0) TAP(42.0) TAP(43.0) TAP(44.0) TAP(45.0) TAP(46.0) TAP(47.0) TAP(48.0)
    TAP(49.0) TAP(50.0) TAP(51.0) TAP(52.0) TAP(53.0) TAP(54.0) TAP(55.0) TAP(56.0)
    TAP(57.0) TAP(58.0) TAP(59.0) TAP(60.0) TAP(61.0) TAP(62.0) TAP(63.0) TAP(64.0)
    return sum / weightSum;
}
