#version 130
// The sky box sits around the camera: a vertex's position is its direction.
in vec4 vertex;
uniform mat4 worldViewProj;
out vec3 vDirection;
void main()
{
	gl_Position = worldViewProj * vertex;
	vDirection = vertex.xyz;
}
