// The rotation that the 3D views hand to OpenGL for their viewpoint, and the matrix product it is
// made with. A matrix is 16 floats in OpenGL's column-major order: row r, column c at index 4c + r.
#pragma once

namespace Orvik::GUI::OpenGL {

// destination = a times b, the ordinary product; destination may be a or b (the product is formed
// apart and then copied). Returns destination.
float* MultiplyMatrices(const float a[16], float destination[16], const float b[16]);

// destination = X times Y times Z, where X, Y and Z turn by -angleX about x, -angleY about y and
// -angleZ about z (radians, column vectors): the inverse of turning by angleX about x, then by
// angleY about y, then by angleZ about z, which is the view transform of a scene seen from a
// viewpoint so turned. Computed in single precision. Returns destination.
float* MakeRotationMatrix(float destination[16], float angleX, float angleY, float angleZ);

} // namespace Orvik::GUI::OpenGL
