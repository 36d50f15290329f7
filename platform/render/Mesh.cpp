/*
 * Builds primitive shapes as indexed triangle lists and hands them out by name, each made on first
 * request and shared afterwards. The shape builders append through AddVertex and AddQuad, and
 * Lathe sweeps a profile into the round ones. Triangles are wound so that cross(b - a, c - a)
 * points along the face's normal, the convention RecalculateNormals also relies on. The Mesh
 * methods work on whatever arrays the mesh holds, built here or not.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <mutex>

// Returns the first problem found, or an empty string when the arrays fit together. Uvs are
// optional, but if present they must match the positions one to one.
std::string Mesh::Validate() const {
    if (normals.size() != positions.size()) return "normals and positions differ in count";
    if (!uvs.empty() && uvs.size() != positions.size()) return "uvs and positions differ in count";
    if (indices.size() % 3 != 0) return "the index count is not a multiple of 3";
    for (std::uint32_t i : indices)
        if (i >= positions.size()) return "index " + std::to_string(i) + " is past the last position";
    return {};
}

std::pair<glm::vec3, glm::vec3> Mesh::Bounds() const {
    if (positions.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 lo = positions[0], hi = positions[0];
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

// Sums the face normals at each vertex, then normalizes. Vertices are smoothed only across
// triangles that share their index, so duplicated corners, as in the box, keep hard edges.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Skips a triangle with a bad index instead of reading past the array, so this can run on
        // a mesh that Validate rejects.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalized on purpose: its length is twice the triangle's area, so larger faces
        // weigh more in the sum.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) n = Math::Normalized(n);
}

namespace {
constexpr float kPi = 3.14159265358979f;

void AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// Splits the quad along its a-c diagonal. The corners must follow the outline in order, since both
// triangles take their winding from it.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A lathe around y: rings of (radius, y, normal) profile points swept through 360 degrees.
struct ProfilePoint {
    float radius, y;
    glm::vec2 normal;  // (outward, up)
};

// The profile needs at least two points, because v divides by its size minus one, and must run
// upwards in y for the faces to point outward.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices start after the vertices already present, so several parts can be appended to one
    // mesh.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (std::size_t r = 0; r < profile.size(); ++r) {
        // The last column repeats the first one's position with u = 1 instead of 0; without it the
        // closing strip would squeeze the whole texture backwards. With 32 segments a ring has 33
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
            const ProfilePoint& p = profile[r];
            AddVertex(m, out * p.radius + glm::vec3(0, p.y, 0),
                      Math::Normalized(out * p.normal.x + glm::vec3(0, p.normal.y, 0)),
                      {float(s) / float(segments), float(r) / float(profile.size() - 1)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (std::uint32_t s = 0; s < stride - 1; ++s) {
            const std::uint32_t a = base + r * stride + s, b = a + 1;
            AddQuad(m, a, b, b + stride, a + stride);
        }
}

// Adds its own rim vertices rather than reusing the lathe's, whose normals point sideways, so the
// edge stays sharp.
void Cap(Mesh& m, float y, float radius, int segments, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * float(s) / float(segments);
        AddVertex(m, {std::sin(a) * radius, y, std::cos(a) * radius}, n,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        // Angles advance from +z towards +x, which winds centre, a, b to face up; the bottom cap
        // swaps a and b to face down.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

// Both halves list their points from low to high, as Lathe needs, and both include the equator.
std::vector<ProfilePoint> HemisphereProfile(float radius, float yCentre, int rings, bool top) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        // Bottom hemisphere runs from the pole up to the equator, the top one from the equator up.
        const float t = float(i) / float(rings);
        const float angle = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        out.push_back(
            {std::cos(angle) * radius, yCentre + std::sin(angle) * radius, {std::cos(angle), std::sin(angle)}});
    }
    return out;
}

}  // namespace

// A sphere of radius 0.5 whose rings run from the bottom pole to the top. SphereMesh(16, 24) makes
// 17 rings of 25 vertices, 425 in all.
Mesh SphereMesh(int rings, int segments) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float angle = -kPi * 0.5f + kPi * float(i) / float(rings);
        profile.push_back({std::cos(angle) * 0.5f, std::sin(angle) * 0.5f, {std::cos(angle), std::sin(angle)}});
    }
    Lathe(m, profile, segments);
    return m;
}

namespace {
Mesh MakeBox() {
    Mesh m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face, ordered so the winding faces outward.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // u x (n x u) gives back n, so corners taken in u, v order wind outward.
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) AddVertex(m, 0.5f * (n + u * c.x + v * c.y), n, (c + 1.0f) * 0.5f);
        AddQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

Mesh MakeCylinder() {
    Mesh m;
    Lathe(m, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, 32);
    Cap(m, 1.0f, 0.5f, 32, true);
    Cap(m, -1.0f, 0.5f, 32, false);
    return m;
}

Mesh MakeCapsule() {
    Mesh m;
    std::vector<ProfilePoint> profile = HemisphereProfile(0.5f, -0.5f, 12, false);
    std::vector<ProfilePoint> top = HemisphereProfile(0.5f, 0.5f, 12, true);
    // The bottom half ends at y = -0.5 and the top starts at y = 0.5, both at radius 0.5, so Lathe
    // joins the two equators into the straight side. The whole capsule spans y from -1 to 1.
    profile.insert(profile.end(), top.begin(), top.end());
    Lathe(m, profile, 32);
    return m;
}

Mesh MakePlane() {
    Mesh m;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            AddVertex(m, {-5.0f + float(x), 0, -5.0f + float(z)}, {0, 1, 0}, {float(x) / cells, float(z) / cells});
    for (std::uint32_t z = 0; z < cells; ++z)
        for (std::uint32_t x = 0; x < cells; ++x) {
            // A row holds 11 vertices for 10 cells, so the neighbour in +z is 11 further on.
            // Stepping to it first makes the face point up.
            const std::uint32_t a = z * (cells + 1) + x;
            AddQuad(m, a, a + cells + 1, a + cells + 2, a + 1);
        }
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const glm::vec2& c : corners) AddVertex(m, {c.x, c.y, 0}, {0, 0, -1}, c + 0.5f);
    // Taken in reverse order to face -z, matching the normals and a camera that looks along +z.
    AddQuad(m, 0, 3, 2, 1);
    return m;
}
}  // namespace

std::shared_ptr<const Mesh> BuiltinMesh(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Mesh>> made;
    // Held through the build as well as the lookup, so simultaneous first requests for a name make
    // one mesh.
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    Mesh m;
    // 16 x 24 is smooth at the size balls are seen; the coarse one stands in for spheres in
    // the shadow pass, where only the outline counts.
    if (name == "sphere")
        m = SphereMesh(16, 24);
    else if (name == "coarse-sphere")
        m = SphereMesh(8, 16);
    else if (name == "box")
        m = MakeBox();
    else if (name == "cylinder")
        m = MakeCylinder();
    else if (name == "capsule")
        m = MakeCapsule();
    else if (name == "plane")
        m = MakePlane();
    else if (name == "quad")
        m = MakeQuad();
    else
        return nullptr;
    m.name = name;
    auto shared = std::make_shared<const Mesh>(std::move(m));
    // The map keeps a reference, so the mesh outlives its users and later calls return the same
    // pointer. Unknown names return before this and are not cached.
    made[name] = shared;
    return shared;
}
