#version 130
// Depth mapped from GL's -1 .. 1 into 0 .. 1; the map is cleared to 1, the far plane.
in float vDepth;
out vec4 fragColour;
void main()
{
	fragColour = vec4(vDepth * 0.5 + 0.5, 0.0, 0.0, 1.0);
}
