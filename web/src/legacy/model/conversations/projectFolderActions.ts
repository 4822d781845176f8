// Opening a project folder (Control with N) and removing one from the list,
// on the folder lists of the active Space.

import { Store } from "../../../lib/store";
import type { KeyValueStorage } from "../../engine/storage";
import { hideFolderIn, openFolderIn, readFolderLists, type FolderLists } from "./projectFolders";

export interface ProjectFolderHost {
  storage(): KeyValueStorage | null;
  activeSpaceId(): string;
  // The folder a person picks; null when they cancel.
  pickFolder(): Promise<string | null>;
  // Opens the folder's newest conversation in "projects", or starts one there.
  openFolderConversation(folder: string): Promise<void>;
  // The selected project conversation's folder, when one is selected.
  selectedProjectFolder(): string | null;
  // Moves to "chat"; false when refused.
  leaveProjects(): boolean;
  forgetRememberedProject(folder: string): void;
  confirm(question: string): boolean;
  removeQuestion(folderName: string): string;
}

const EMPTY: FolderLists = { spaceId: "", opened: [], hidden: [] };

// The snapshot changes with every opened or removed folder, so the project list redraws.
export class ProjectFolderActions extends Store<FolderLists> {
  private lists: FolderLists = EMPTY;

  constructor(private readonly host: ProjectFolderHost) {
    super(EMPTY);
  }

  private store(lists: FolderLists): void {
    this.lists = lists;
    this.setSnapshot(lists);
  }

  /** The lists of the active Space, read again whenever that Space changed. */
  current(): FolderLists {
    const spaceId = this.host.activeSpaceId() || "personal";
    const storage = this.host.storage();
    if (this.lists.spaceId !== spaceId) this.lists = storage ? readFolderLists(storage, spaceId) : { ...EMPTY, spaceId };
    return this.lists;
  }

  openFolder(folder: string): void {
    const lists = this.current();
    const storage = this.host.storage();
    this.store(storage ? openFolderIn(storage, lists, folder) : lists);
  }

  async pickAndOpen(): Promise<boolean> {
    const folder = await this.host.pickFolder();
    if (!folder) return false;
    await this.openFolderConversation(folder);
    return true;
  }

  /** A folder of the list, or one just picked: its newest conversation, or a new one there. */
  async openFolderConversation(folder: string): Promise<void> {
    this.openFolder(folder);
    await this.host.openFolderConversation(folder);
  }

  removeFolder(folder: string): boolean {
    const name = folder.split("/").filter(Boolean).at(-1) ?? folder;
    if (!this.host.confirm(this.host.removeQuestion(name))) return false;
    if (this.host.selectedProjectFolder() === folder && !this.host.leaveProjects()) return false;
    this.host.forgetRememberedProject(folder);
    const storage = this.host.storage();
    const lists = this.current();
    this.store(storage ? hideFolderIn(storage, lists, folder) : lists);
    return true;
  }
}
