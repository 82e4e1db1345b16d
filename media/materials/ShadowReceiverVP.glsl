#version 130
// Second pass of the ground and the cliffs: where each point falls in the shadow map.
in vec4 vertex;
in vec3 normal;
uniform mat4 worldViewProj;
uniform mat4 world;
uniform mat4 texProj;
uniform mat4 texView;
out vec4 vShadow;
out vec3 vNormal;
invariant gl_Position;
void main()
{
	gl_Position = worldViewProj * vertex;
	vShadow = texProj * (texView * (world * vertex));
	vNormal = mat3(world) * normal;
}
