/*
 * Checks how renderers share a material asset and when they get a copy of their own. The fixture
 * writes a red material and a ball template to disk, and the tests instantiate balls from them.
 * Reading goes through the shared asset until material() is called, which gives that renderer a
 * private copy to change. Other tests cover a renderer with no material, named colour properties
 * and templates that must fail to load.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/objects/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"

namespace {
class Materials : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Write("data/BallRed.json", R"({"type": "Material", "name": "BallRed", "_Color": "#FF0000"})");
        Write("templates/Ball.json", R"({"name": "Ball", "components": [
            {"type": "MeshRenderer", "mesh": "sphere", "material": {"asset": "BallRed"}}]})");
        // The data assets load before a test asks for the Ball template, which refers to BallRed
        // by name. A failure here is fatal, so gtest skips the test body.
        std::vector<std::string> errors;
        ASSERT_TRUE(AssetDatabase::LoadDataAssets(errors)) << errors.front();
    }
    MeshRenderer& NewBall() { return *Instantiate(AssetDatabase::Template("Ball")).GetComponent<MeshRenderer>(); }
};
}  // namespace

TEST_F(Materials, TemplateNamesABuiltinMeshAndAMaterialAsset) {
    MeshRenderer& renderer = NewBall();
    ASSERT_TRUE(renderer.mesh());
    EXPECT_EQ(renderer.mesh()->name, "sphere");
    ASSERT_NE(renderer.sharedMaterial(), nullptr);
    EXPECT_EQ(renderer.sharedMaterial()->name(), "BallRed");
    EXPECT_EQ(renderer.color(), Color(1, 0, 0, 1));
}

TEST_F(Materials, InstanceColourTouchesOnlyItsOwnRenderer) {
    MeshRenderer& a = NewBall();
    MeshRenderer& b = NewBall();
    // Calling material() is what separates a from the asset; from here a.color() reads the copy,
    // while b still reads the shared red.
    a.material().SetColor("_Color", Color(0, 0, 1, 1));

    EXPECT_EQ(a.color(), Color(0, 0, 1, 1));
    EXPECT_EQ(b.color(), Color(1, 0, 0, 1)) << "the other renderer keeps the asset's colour";
    EXPECT_EQ(a.sharedMaterial()->color(), Color(1, 0, 0, 1)) << "the asset itself is unchanged";
    EXPECT_EQ(&a.material(), &a.material()) << "the copy is made once";
}

TEST_F(Materials, ChoosingAnotherMaterialDropsTheOldCopy) {
    MeshRenderer& renderer = NewBall();
    Material blue;
    blue.SetColor("_Color", Color(0, 0, 1, 1));
    // The Ref watches the copy without keeping it alive, so it shows whether setMaterial destroyed
    // it.
    Ref<Material> oldCopy(renderer.material());
    renderer.setMaterial(&blue);

    EXPECT_FALSE(oldCopy) << "handles to the dropped copy read as empty";
    EXPECT_EQ(renderer.material().GetColor("_Color"), Color(0, 0, 1, 1));
    // The renderer copies blue as well, so later changes through material() leave blue as it was.
    EXPECT_NE(&renderer.material(), &blue);
}

TEST_F(Materials, RendererWithoutMaterialDrawsWhiteAndStillGivesACopy) {
    MeshRenderer& renderer = GameObject::Create("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer.drawMaterial(), nullptr);
    EXPECT_EQ(renderer.color(), Color::White());
    // With no shared material to start from, SetColor still has to give the renderer a material
    // that holds the green.
    renderer.SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(renderer.color(), Color(0, 1, 0, 1));
}

TEST_F(Materials, NamedColourProperties) {
    Material m;
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_RimColor"));
    // Reading a property that was never set yields the clear colour instead of failing.
    EXPECT_EQ(m.GetColor("_RimColor"), Color::Clear());
    m.SetColor("_RimColor", Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.GetColor("_RimColor"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.Clone()->GetColor("_RimColor"), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(Materials, BadMeshOrMaterialNamesAreRefusedWithTheField) {
    Write("templates/BadMesh.json",
          R"({"name": "BadMesh", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]})");
    Write("templates/BadMaterial.json",
          R"({"name": "BadMaterial", "components": [{"type": "MeshRenderer", "material": {"asset": "Nope"}}]})");
    for (const char* name : {"BadMesh", "BadMaterial"}) {
        try {
            AssetDatabase::Template(name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const DataError& e) {
            // The search is case-sensitive, so the capitals in BadMesh, BadMaterial and
            // MeshRenderer cannot satisfy it; the message has to contain the lower-case field
            // name.
            EXPECT_NE(std::string(e.what()).find(std::string(name) == "BadMesh" ? "mesh" : "material"),
                      std::string::npos)
                << e.what();
        }
    }
}
