// The workspace's text skills: allowing a library version pins a copy here,
// a pinned copy can be edited privately, and a newer library version is
// taken only after review.

import { useEffect, useState } from "react";
import { FeatureDialog } from "../features/FeatureDialog";
import type { SkillRecord } from "../../../core/featureList";
import { useFeatures } from "../features/useFeatures";
import "../features/features.css";
import { WorkspaceFeaturesPanel, type FeaturesPageProps } from "../features/WorkspaceFeaturesPanel";
import { useT } from "../../../../i18n/TranslationContext";

const MAX_SKILL_TEXT = 64000;
const short = (version: string) => version.slice(0, 12);

export function SkillsPage(props: FeaturesPageProps) {
  const { t } = useT();
  const { model, view, onDirty, onCreateSkill } = props;
  const workspace = view.workspace!;
  const features = useFeatures(model, workspace.workspaceId, workspace.resourceGeneration);
  const [reviewing, setReviewing] = useState<SkillRecord | null>(null);
  const [editing, setEditing] = useState<{ skill: SkillRecord; content: string } | null>(null);

  useEffect(() => onDirty(editing !== null), [editing, onDirty]);

  const allow = (skill: SkillRecord, enabled: boolean) =>
    void features.write((revision) => model.switchFeature({ kind: "skill", id: skill.id, enabled, version: skill.version }, revision), "ws.features.saveUnknown");
  const update = async (skill: SkillRecord) => {
    const done = await features.write(
      (revision) => model.switchFeature({ kind: "skill", id: skill.id, enabled: true, version: skill.availableVersion }, revision),
      "ws.features.saveUnknown",
    );
    if (done) setReviewing(null);
  };
  const open = async (skill: SkillRecord) => {
    features.setNotice(null);
    try {
      const answer = await features.readSkill(skill.id);
      if (!answer) throw new Error("unreadable skill");
      setEditing({ skill, content: answer.content });
    } catch {
      features.setNotice("ws.skills.readFailed");
    }
  };
  const save = async () => {
    if (!editing) return;
    const { skill, content } = editing;
    const done = await features.write((revision) => model.forkSkill(skill.id, content, revision), "ws.skills.saveUnknown");
    if (done) setEditing(null);
  };

  const skills = features.record?.skills ?? [];
  return (
    <WorkspaceFeaturesPanel kind="skills" features={features} workspaceName={props.workspaceName}>
      {onCreateSkill && (
        <div className="settings-actions">
          <button type="button" className="ui-button ui-button-primary" onClick={onCreateSkill}>
            {t("ws.skills.create")}
          </button>
        </div>
      )}
      <p className="settings-note">{t("ws.skills.note")}</p>
      {skills.length === 0 && <p className="settings-status">{t("ws.skills.empty")}</p>}
      <ul className="settings-list">
        {skills.map((skill) => (
          <li key={skill.id} className="settings-item">
            <div className="settings-item-head">
              <strong>{skill.id}</strong>
              <label className="settings-switch">
                <input type="checkbox" checked={skill.enabled} disabled={features.busy} onChange={(event) => allow(skill, event.target.checked)} />
                {t("ws.skills.allow")}
              </label>
            </div>
            <p>{skill.description}</p>
            <p className="settings-note">
              {t(skill.source === "private" ? "ws.skills.private" : "ws.skills.global")} · <code className="settings-mono">{short(skill.version)}</code> ·{" "}
              {t(skill.locked ? "ws.skills.pinned" : "ws.skills.disabled")}
            </p>
            {skill.locked && (
              <div className="settings-actions">
                <button type="button" className="ui-button" disabled={features.busy} onClick={() => void open(skill)}>
                  {t("ws.skills.edit")}
                </button>
                {skill.source !== "private" && skill.availableVersion !== "" && skill.availableVersion !== skill.version && (
                  <button
                    type="button"
                    className="ui-button"
                    disabled={features.busy}
                    onClick={() => {
                      features.setNotice(null);
                      setReviewing(skill);
                    }}
                  >
                    {t("ws.skills.review")}
                  </button>
                )}
              </div>
            )}
          </li>
        ))}
      </ul>
      {reviewing && (
        <FeatureDialog
          title={t("ws.skills.confirmUpdate")}
          actionLabel={t("ws.skills.update")}
          features={features}
          onAction={() => void update(reviewing)}
          onClose={() => setReviewing(null)}
        >
          <p>{t("ws.skills.updateTitle", { name: reviewing.id })}</p>
          <p className="settings-note">{t("ws.skills.updateNote", { from: short(reviewing.version), to: short(reviewing.availableVersion) })}</p>
        </FeatureDialog>
      )}
      {editing && (
        <FeatureDialog
          title={t("ws.skills.editPrivate")}
          actionLabel={t("ws.skills.save")}
          features={features}
          onAction={() => void save()}
          onClose={() => setEditing(null)}
          className="skill-editor"
        >
          <p>{t("ws.skills.privateTitle", { name: editing.skill.id })}</p>
          <p className="settings-note">{t("ws.skills.editNote")}</p>
          <label className="settings-form">
            {t("ws.skills.instructions")}
            <textarea
              rows={12}
              maxLength={MAX_SKILL_TEXT}
              value={editing.content}
              onChange={(event) => setEditing({ ...editing, content: event.target.value.slice(0, MAX_SKILL_TEXT) })}
            />
          </label>
        </FeatureDialog>
      )}
    </WorkspaceFeaturesPanel>
  );
}
