#version 130
// GUI fragment program: the skin or glyph texel tinted by the vertex colour (alpha fades included).
uniform sampler2D sampleTexture;
in vec4 vUV;
in vec4 vColour;
out vec4 fragColor;
void main()
{
	fragColor = vColour * texture(sampleTexture, vUV.xy);
}
