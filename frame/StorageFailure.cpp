#include "frame/StorageFailure.h"

#include <cerrno>

namespace storage_failure {

StorageFailure FromError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return StorageFailure::DiskFull;
    case EROFS: return StorageFailure::ReadOnly;
    case EACCES:
    case EPERM: return StorageFailure::NoPermission;
    case ENOTDIR:
    case EEXIST:
    case ELOOP: return StorageFailure::FileInTheWay;
    case EISDIR:
    case ENOTEMPTY: return StorageFailure::FolderInTheWay;
    default: return StorageFailure::Other;
  }
}

StorageFailure FromWrite(prefs::WriteStatus status) {
  switch (status) {
    case prefs::WriteStatus::Full: return StorageFailure::DiskFull;
    case prefs::WriteStatus::ReadOnly: return StorageFailure::ReadOnly;
    case prefs::WriteStatus::Busy: return StorageFailure::Busy;
    default: return StorageFailure::Other;
  }
}

namespace {

struct Words {
  const char* tr;
  const char* en;
  const char* pt;
  const char* es;
  const char* de;
  const char* ru;
  const char* fr;
};

Words WordsOf(StorageFailure failure) {
  switch (failure) {
    case StorageFailure::DiskFull:
      return {"DİSK DOLU", "THE DISK IS FULL", "O DISCO ESTÁ CHEIO", "EL DISCO ESTÁ LLENO", "DIE FESTPLATTE IST VOLL",
              "ДИСК ЗАПОЛНЕН", "LE DISQUE EST PLEIN"};
    case StorageFailure::ReadOnly:
      return {"DİSK YA DA KLASÖR SALT OKUNUR", "THE DISK OR FOLDER IS READ-ONLY",
              "O DISCO OU A PASTA É SOMENTE LEITURA", "EL DISCO O LA CARPETA ES DE SOLO LECTURA",
              "DIE FESTPLATTE ODER DER ORDNER IST SCHREIBGESCHÜTZT", "ДИСК ИЛИ ПАПКА ТОЛЬКО ДЛЯ ЧТЕНИЯ",
              "LE DISQUE OU LE DOSSIER EST EN LECTURE SEULE"};
    case StorageFailure::NoPermission:
      return {"VERİ KLASÖRÜNE YAZMA İZNİ YOK", "NO PERMISSION TO WRITE IN THE DATA FOLDER",
              "SEM PERMISSÃO PARA GRAVAR NA PASTA DE DADOS", "SIN PERMISO PARA ESCRIBIR EN LA CARPETA DE DATOS",
              "KEINE SCHREIBRECHTE IM DATENORDNER", "НЕТ ПРАВ НА ЗАПИСЬ В ПАПКУ ДАННЫХ",
              "PAS D'AUTORISATION D'ÉCRIRE DANS LE DOSSIER DE DONNÉES"};
    case StorageFailure::FileInTheWay:
      return {"KLASÖRÜN YERİNDE BİR DOSYA VAR", "A FILE STANDS WHERE ITS FOLDER SHOULD BE",
              "HÁ UM ARQUIVO NO LUGAR DA PASTA", "HAY UN ARCHIVO EN EL LUGAR DE LA CARPETA",
              "EINE DATEI STEHT AN DER STELLE DES ORDNERS", "НА МЕСТЕ ПАПКИ НАХОДИТСЯ ФАЙЛ",
              "UN FICHIER OCCUPE LA PLACE DU DOSSIER"};
    case StorageFailure::FolderInTheWay:
      return {"DOSYANIN YERİNDE BİR KLASÖR VAR", "A FOLDER STANDS WHERE THE FILE SHOULD BE",
              "HÁ UMA PASTA NO LUGAR DO ARQUIVO", "HAY UNA CARPETA EN EL LUGAR DEL ARCHIVO",
              "EIN ORDNER STEHT AN DER STELLE DER DATEI", "НА МЕСТЕ ФАЙЛА НАХОДИТСЯ ПАПКА",
              "UN DOSSIER OCCUPE LA PLACE DU FICHIER"};
    case StorageFailure::Busy:
      return {"KAYIT DOSYASINI BAŞKA BİR PROGRAM KULLANIYOR", "ANOTHER PROGRAM HOLDS THE SAVE FILE",
              "OUTRO PROGRAMA ESTÁ USANDO O ARQUIVO DE SALVAMENTO", "OTRO PROGRAMA ESTÁ USANDO EL ARCHIVO DE GUARDADO",
              "EIN ANDERES PROGRAMM BLOCKIERT DIE SPEICHERDATEI", "ФАЙЛ СОХРАНЕНИЯ ЗАНЯТ ДРУГОЙ ПРОГРАММОЙ",
              "UN AUTRE PROGRAMME BLOQUE LE FICHIER DE SAUVEGARDE"};
    case StorageFailure::Other: break;
  }
  return {"DİSK BİR HATA BİLDİRDİ", "THE DISK REPORTED AN ERROR", "O DISCO INFORMOU UM ERRO",
          "EL DISCO INFORMÓ UN ERROR", "DIE FESTPLATTE MELDETE EINEN FEHLER", "ДИСК СООБЩИЛ ОБ ОШИБКЕ",
          "LE DISQUE A SIGNALÉ UNE ERREUR"};
}

}  // namespace

std::string Text(StorageFailure failure, LanguageList language) {
  const Words w = WordsOf(failure);
  switch (language) {
    case LanguageList::TR: return w.tr;
    case LanguageList::EN: return w.en;
    case LanguageList::PT: return w.pt;
    case LanguageList::ES: return w.es;
    case LanguageList::DE: return w.de;
    case LanguageList::RU: return w.ru;
    case LanguageList::FR: return w.fr;
  }
  return w.en;
}

std::string WithReason(const std::string& words, StorageFailure failure, LanguageList language) {
  // French sets a narrow space before its colon.
  const char* colon = language == LanguageList::FR ? "\u00a0: " : ": ";
  return words + colon + Text(failure, language);
}

}  // namespace storage_failure
