// The element-wise float-array passes of the denoiser: ReLU and batch normalisation per filter
// (BiasPass.hlsl adds the bias per filter). Input and output arrays have the same layout, so an element is read at the texel it is
// written to; per-filter arrays hold one value for each block of count / filters elements.
Texture2D<float> texInput0 : register(t0);
Texture2D<float> texMean : register(t1);
Texture2D<float> texVariance : register(t2);
Texture2D<float> texBNScale : register(t3);
Texture2D<float> texBNBias : register(t4);

struct ArrayDescriptor {
    int columns;
    int rows;
    int count;
    float inverseCount;
    float4 sizes;
};

cbuffer ArrayConstants : register(b0)
{
    ArrayDescriptor sOutArray;
    ArrayDescriptor sBiasArray;
};

struct PixelIn {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

float Relu(PixelIn input) : SV_Target
{
    return max(texInput0.Load(int3(int2(input.position.xy), 0)), 0.0);
}

// texVariance holds 1 / sqrt(variance) per filter (1 where the variance is not above 0; no epsilon is
// added), worked out when the statistics are uploaded: the shader compiler at hand has no square root.
float BatchNorm(PixelIn input) : SV_Target
{
    int2 p = int2(input.position.xy);
    int index = p.y * sOutArray.columns + p.x;
    int filter = index / (sOutArray.count / sBiasArray.count);
    int3 at = int3(filter % sBiasArray.columns, filter / sBiasArray.columns, 0);
    float s = texVariance.Load(at);
    return (texInput0.Load(int3(p, 0)) - texMean.Load(at)) * s * texBNScale.Load(at) + texBNBias.Load(at);
}
