#pragma once
// A history's complement takes marks ("[NUMDOC]") that the posting fills in;
// the registers that keep one offer them on a tool button (F7).
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/formvisual.h>
#include <platform/register.h>

#include <QStringList>
#include <functional>

namespace kux {

// Appends the bracketed part of `marca` ("Número do Documento [NUMDOC]") to
// the field, refused naming it when the text would not fit.
inline void InserirMarcaComplemento(platform::TnDMClientDataSet& dm, const QString& campo, const QString& marca) {
  const int inicio = marca.indexOf(QLatin1Char('['));
  if (inicio < 0) return;
  platform::Dataset& ds = dm.nClientDataSet;
  platform::Field& complemento = ds[campo];
  const QString texto = complemento.asString() + marca.mid(inicio);
  const int tamanho = complemento.def().size;
  if (tamanho > 0 && texto.size() > tamanho)
    throw platform::EnField(complemento.name(), QStringLiteral("O complemento do histórico não comporta a marca."));
  if (ds.state() == platform::DataSetState::Browse) ds.edit();
  complemento.setValue(texto);
}

// The form's "Marcas do Complemento" button: the marks to choose from (none:
// the button does nothing for the row), the one chosen appended.
inline void CriarBotaoMarcasComplemento(platform::TnDMClientDataSet& dm, QObject* form, const QString& campo,
                                        std::function<QStringList()> marcas) {
  platform::CriarToolButton(
      form, QStringLiteral("btnMarcasComplemento"), QStringLiteral("Marcas do Complemento"), 0,
      [&dm, campo, marcas = std::move(marcas)] {
        // No marks: the complement is shut for this row.
        const QStringList lista = marcas();
        QString escolha;
        if (!lista.isEmpty() &&
            platform::Ndialogs::nInputQueryListBox(QStringLiteral("Marcas do Complemento"), lista, escolha))
          InserirMarcaComplemento(dm, campo, escolha);
      },
      QStringLiteral("F7"));
}

}  // namespace kux
