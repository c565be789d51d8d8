// The vertex shader of every pass: the position goes through matrixTransform, the texture
// coordinate passes unchanged.
cbuffer TransformConstants : register(b0)
{
    row_major float4x4 matrixTransform;
};

struct VertexIn {
    float4 position : POSITION;
    float2 texCoord : TEXCOORD0;
};

struct VertexOut {
    float4 position : SV_Position;
    float2 texCoord : TEXCOORD0;
};

VertexOut main(VertexIn input)
{
    VertexOut output;
    output.position = mul(input.position, matrixTransform);
    output.texCoord = input.texCoord;
    return output;
}
