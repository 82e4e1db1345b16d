#version 130
// The water surface: its clip position, for the reflection drawn from the same camera, and its world
// position for the ripples.
in vec4 vertex;
uniform mat4 worldViewProj;
uniform mat4 world;
out vec4 vClip;
out vec3 vWorld;
void main()
{
	gl_Position = worldViewProj * vertex;
	vClip = gl_Position;
	vWorld = (world * vertex).xyz;
}
