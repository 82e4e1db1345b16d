#version 130
// Vertex-coloured map objects (trees, rocks).
in vec4 vertex;
in vec3 normal;
in vec4 colour;
uniform mat4 worldViewProj;
uniform mat4 world;
out vec3 vNormal;
out vec4 vColour;
void main()
{
	gl_Position = worldViewProj * vertex;
	vNormal = mat3(world) * normal;
	vColour = colour;
}
