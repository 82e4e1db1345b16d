#version 130
// The ground mesh: four texture sets, one per ground layer's atlas cell.
in vec4 vertex;
in vec3 normal;
in vec2 uv0;
in vec2 uv1;
in vec2 uv2;
in vec2 uv3;
uniform mat4 worldViewProj;
uniform mat4 world;
out vec2 vLayer0;
out vec2 vLayer1;
out vec2 vLayer2;
out vec2 vLayer3;
out vec3 vNormal;
out vec3 vWorld;
invariant gl_Position;
void main()
{
	gl_Position = worldViewProj * vertex;
	vLayer0 = uv0;
	vLayer1 = uv1;
	vLayer2 = uv2;
	vLayer3 = uv3;
	vNormal = mat3(world) * normal;
	vWorld = (world * vertex).xyz;
}
