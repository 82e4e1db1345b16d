#version 130
// Cliff, bank and ramp pieces: world position and normal for rock projected from three sides, and the
// piece's origin (its tile's centre) to lay the ground atlas over its flat parts as the tiles around do.
in vec4 vertex;
in vec3 normal;
uniform mat4 worldViewProj;
uniform mat4 world;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vTile;
invariant gl_Position;
void main()
{
	gl_Position = worldViewProj * vertex;
	vWorld = (world * vertex).xyz;
	vNormal = mat3(world) * normal;
	// Where the point lies in its tile, along the world's axes whatever the piece's turn.
	vTile = (vWorld.xz - world[3].xz + 12.0) / 24.0;
}
