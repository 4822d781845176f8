// The "projects" sidebar: one group per project folder of the active Space,
// opened folders without conversations first, each with its conversations
// and a button that takes the folder off the list.

import { useT } from "../../../i18n/TranslationContext";
import { personalWorkspace } from "../../model/conversations/companyAccess";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import { folderGroups } from "../../model/conversations/projectFolders";
import type { SessionRecord } from "../../model/window/engineRecords";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { ConversationRow } from "./ConversationRow";
import { useStore } from "./useStore";

export interface ProjectFolderGroupsProps {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly models: ConversationModels;
  // The zone's conversations, filtered by the search and in the list's order.
  readonly conversations: readonly SessionRecord[];
  readonly home: string;
}

const nameOf = (folder: string) => folder.split("/").filter(Boolean).at(-1) ?? folder;

export function ProjectFolderGroups({ model, state, models, conversations, home }: ProjectFolderGroupsProps) {
  const { t } = useT();
  useStore(models.folders);
  const searching = state.searchText.trim() !== "";
  const groups = folderGroups(models.folders.current(), conversations, personalWorkspace(home)).filter((group) => !searching || group.conversations.length > 0);
  return (
    <div className="legacy-folder-groups" aria-label={t("inboxAgentDirectory")}>
      {groups.map((group) => (
        <section key={group.folder} className="legacy-folder-group" data-folder={group.folder} aria-label={nameOf(group.folder)}>
          <header className="legacy-folder-head">
            <button type="button" className="legacy-folder-open" title={group.folder} onClick={() => void models.folders.openFolderConversation(group.folder)}>
              {nameOf(group.folder)}
            </button>
            <button type="button" className="legacy-link-button legacy-folder-remove" aria-label={`${t("removeProject")}: ${nameOf(group.folder)}`} onClick={() => models.folders.removeFolder(group.folder)}>
              {t("removeProject")}
            </button>
          </header>
          <ul className="legacy-conversations">
            {group.conversations.map((session) => (
              <ConversationRow key={session.id} session={session} model={model} state={state} conversations={models.conversations} />
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}
