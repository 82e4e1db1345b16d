#version 130
// Shadow map: the depth of what the shadow camera sees.
in vec4 vertex;
uniform mat4 worldViewProj;
out float vDepth;
void main()
{
	gl_Position = worldViewProj * vertex;
	// The shadow camera is orthographic (w = 1); GL's clip depth runs from -1 to 1.
	vDepth = gl_Position.z / gl_Position.w;
}
