/*
 * Checks how renderers share materials, when one gets its own copy, and how material properties
 * read back. Two renderers built on one Material see each other's changes through
 * sharedMaterial(), until material() gives one of them a private instance in its slot. Property
 * reads are tested on a bare Material, including conversions between kinds, answers for absent
 * names and the version counter.
 */
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "support/EngineHarness.h"

namespace {
class MaterialTest : public EngineTest {
protected:
    MeshRenderer* MakeRenderer(const char* name, std::shared_ptr<Material> m) {
        GameObject* go = Primitives::CreateObject(PrimitiveType::Cube, name, nullptr, std::move(m));
        return go->GetComponent<MeshRenderer>();
    }
};
}  // namespace

TEST_F(MaterialTest, ChangingASharedMaterialChangesEveryRendererThatUsesIt) {
    auto shared = Material::Create("Yarn", ShaderKind::Yarn);
    shared->SetColor("_BaseColor", Color::red());
    MeshRenderer *a = nullptr, *b = nullptr;
    Build([&] {
        a = MakeRenderer("a", shared);
        b = MakeRenderer("b", shared);
    });
    // Written through a and read through b, so a copy made by sharedMaterial() would show up as
    // the old values.
    a->sharedMaterial()->SetFloat("_IsFever", 1.0f);
    a->sharedMaterial()->SetColor("_BaseColor", Color::blue());
    EXPECT_EQ(b->sharedMaterial()->GetFloat("_IsFever"), 1.0f);
    EXPECT_EQ(b->sharedMaterial()->GetColor("_BaseColor"), Color::blue());
    // Compares the pointers: both slots hold the same object, not two equal ones.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
}

TEST_F(MaterialTest, RendererMaterialIsItsOwnCopyMadeOnFirstUse) {
    auto shared = Material::Create("Body");
    shared->SetColor("_BaseColor", Color::white());
    MeshRenderer *a = nullptr, *b = nullptr;
    Build([&] {
        a = MakeRenderer("a", shared);
        b = MakeRenderer("b", shared);
    });
    // This first call makes the copy and puts it in a's slot, so later reads through a no longer
    // reach the shared material.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(a->material(), own) << "the second call returns the same copy";
    EXPECT_EQ(own->name, "Body (Instance)");
    own->SetColor("_BaseColor", Color::green());
    // The green went into the copy only; b and the shared material keep their white.
    EXPECT_EQ(b->sharedMaterial()->GetColor("_BaseColor"), Color::white());
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color::white());
    EXPECT_EQ(a->sharedMaterial().get(), own) << "the copy takes the renderer's slot";

    // Giving the renderer a shared material again ends the copy; the next material() copies the new one.
    a->SetSharedMaterial(shared);
    // Set after the slot was reassigned but before material() is called, so finding 2.0 in the new
    // copy shows that copying happens at that call, not on assignment.
    shared->SetFloat("_Glow", 2.0f);
    Material* second = a->material();
    EXPECT_NE(second, own);
    EXPECT_EQ(second->GetFloat("_Glow"), 2.0f);
}

TEST_F(MaterialTest, PropertiesReadBackByKindWithSafeDefaults) {
    Material m;
    m.SetFloat("_ShinePos", 0.25f);
    m.SetInt("_Count", 7);
    m.SetVector("_Offset", Vector4(1, 2, 0, 0));
    m.SetTexture("_MainTex", "yarn_strands");
    EXPECT_FLOAT_EQ(m.GetFloat("_ShinePos"), 0.25f);
    EXPECT_EQ(m.GetInt("_Count"), 7);
    EXPECT_FLOAT_EQ(m.GetFloat("_Count"), 7.0f) << "ints read as floats";
    // 0.25 becomes 0 as an int, while the stored float keeps its value.
    EXPECT_EQ(m.GetInt("_ShinePos"), 0) << "floats read as ints truncate";
    EXPECT_EQ(m.GetVector("_Offset").y, 2.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), "yarn_strands");
    EXPECT_TRUE(m.HasProperty("_Offset"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
    // Reading an absent name gives black, zero or an empty string instead of failing, so
    // HasProperty is the way to tell a missing value from a stored zero.
    EXPECT_EQ(m.GetColor("_Missing"), Color::black());
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Missing"), "");

    // Only growth is checked, not a step of one, so a single change may raise the version by more.
    const uint64_t before = m.version();
    m.SetFloat("_ShinePos", 0.5f);
    EXPECT_GT(m.version(), before) << "a change is visible to a front end that uploads changed materials";
}
