// Draws a payload as a QR code image on this computer; nothing is fetched.
// Each change of the payload or its revision draws again; a late drawing of
// an earlier payload is dropped.

import QRCode from "qrcode";
import { useEffect, useState } from "react";

export interface QrStyle {
  readonly width: number;
  readonly dark: string;
  readonly light: string;
}

export type QrImage = { readonly state: "none" } | { readonly state: "loading" } | { readonly state: "ready"; readonly url: string } | { readonly state: "failed"; readonly error: unknown };

export function useQrImage(payload: string | undefined, revision: number, style: QrStyle): QrImage {
  const [image, setImage] = useState<QrImage>({ state: "none" });
  const { width, dark, light } = style;
  useEffect(() => {
    if (!payload) {
      setImage({ state: "none" });
      return;
    }
    let current = true;
    setImage({ state: "loading" });
    QRCode.toDataURL(payload, { errorCorrectionLevel: "M", margin: 2, width, color: { dark, light } })
      .then((url) => current && setImage({ state: "ready", url }))
      .catch((error: unknown) => current && setImage({ state: "failed", error }));
    return () => {
      current = false;
    };
  }, [payload, revision, width, dark, light]);
  return image;
}
