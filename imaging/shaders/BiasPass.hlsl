// The denoiser's bias pass: each element gets the bias of its filter (FloatPasses.hlsl has the layout).
Texture2D<float> texInput0 : register(t0);
Texture2D<float> texBias : register(t1);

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

float AddBias(PixelIn input) : SV_Target
{
    int2 p = int2(input.position.xy);
    int index = p.y * sOutArray.columns + p.x;
    int filter = index / (sOutArray.count / sBiasArray.count);
    int3 at = int3(filter % sBiasArray.columns, filter / sBiasArray.columns, 0);
    return texInput0.Load(int3(p, 0)) + texBias.Load(at);
}

