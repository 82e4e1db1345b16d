#version 130
// GUI vertex program: the GUI draws flat, textured, vertex-coloured quads; pass everything through.
in vec4 position;
in vec4 uv0;
in vec4 colour;
uniform mat4 worldViewProj;
out vec4 vUV;
out vec4 vColour;
void main()
{
	gl_Position = worldViewProj * position;
	vUV = uv0;
	vColour = colour;
}
