// The receipts form: the register's form with the panel about the receivable
// being received and the red notice that typed receipts stay out of the cash.
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include "ZuliDMContaRecebida.h"

using namespace platform;

namespace {

// The panel only displays: FRecebida prepares the texts, and its InformacoesAlteradas signal makes
// Mostrar copy them into the fields. FRecebida must outlive the form, which disconnects from it on
// destruction.
class TZuliFrmContaRecebida : public TnFrmCadastro {
 public:
  TZuliFrmContaRecebida(TZuliDMContaRecebida& dm, QWidget* parent) : TnFrmCadastro(dm, parent), FRecebida(dm) {
    auto* aviso = new QLabel(TZuliDMContaRecebida::AvisoSemIntegracao(), this);
    aviso->setObjectName(QStringLiteral("LabelDataAdm"));
    aviso->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlInformacao"));
    painel->setFixedHeight(80);
    auto* vertical = new QVBoxLayout(painel);
    vertical->setContentsMargins(10, 4, 10, 4);
    FTitulo = new QLabel(painel);
    FTitulo->setObjectName(QStringLiteral("lblInformacao"));
    FTitulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    vertical->addWidget(FTitulo);
    auto* linha = new QHBoxLayout;
    linha->setSpacing(20);
    // The order here is the order of the texts in Mostrar, matched by position alone. A field
    // added, removed or moved must be changed in both places; one more here than there would read
    // past the end of the texts.
    const struct {
      const char* rotulo;
      int largura;
      bool direita;
    } campos[] = {{"Valor Total da Conta", 100, true},
                  {"Valor Recebido", 70, true},
                  {"Data Emissão", 80, false},
                  {"Data Vencimento", 100, false},
                  {"Situação", 50, false}};
    for (const auto& c : campos) {
      auto* coluna = new QVBoxLayout;
      coluna->setSpacing(1);
      coluna->addWidget(new QLabel(QString::fromUtf8(c.rotulo), painel));
      auto* ed = new QLineEdit(painel);
      // The size is read before the field is appended, so the names run from edInfo0 to edInfo4.
      ed->setObjectName(QStringLiteral("edInfo%1").arg(FInfos.size()));
      ed->setReadOnly(true);
      // Keeps the Tab key among the fields the user can fill.
      ed->setFocusPolicy(Qt::NoFocus);
      ed->setFixedWidth(c.largura + 20);
      ed->setToolTip(QStringLiteral("Informações sobre a conta que está sendo baixada"));
      if (c.direita) ed->setAlignment(Qt::AlignRight);
      coluna->addWidget(ed);
      linha->addLayout(coluna);
      FInfos << ed;
    }
    linha->addStretch(1);
    vertical->addLayout(linha);

    // The panel goes in above the status bar, or last if there is none, and the notice then takes
    // the panel's place and pushes it down. With the status bar at 2, the notice ends at 2, the
    // panel at 3 and the status bar at 4.
    if (auto* principal = qobject_cast<QVBoxLayout*>(layout())) {
      const int status = principal->indexOf(stbStatus());
      principal->insertWidget(status < 0 ? principal->count() : status, painel);
      principal->insertWidget(principal->indexOf(painel), aviso);
    }
    // The signal covers later changes only; the call after it shows the receivable already current
    // when the form opens.
    FConexao = dm.InformacoesAlteradas.connect([this] { Mostrar(); });
    Mostrar();
  }
  // The connected function holds this form's address and must not be called once the form is gone.
  ~TZuliFrmContaRecebida() override { FRecebida.InformacoesAlteradas.disconnect(FConexao); }

 private:
  // Rewrites the title and all the fields each time, so nothing of the previous receivable stays
  // on the panel.
  void Mostrar() {
    const TZuliDMContaRecebida::Informacoes& i = FRecebida.InformacoesDocumento();
    FTitulo->setText(i.titulo);
    const QString textos[] = {i.valorTotal, i.valorRecebido, i.dataEmissao, i.dataVencimento, i.situacao};
    for (int n = 0; n < FInfos.size(); ++n) FInfos[n]->setText(textos[n]);
  }

  TZuliDMContaRecebida& FRecebida;
  QLabel* FTitulo = nullptr;
  QList<QLineEdit*> FInfos;
  int FConexao = 0;
};

// Registered at library load under the module's class name; a module that isn't a
// TZuliDMContaRecebida gets no form.
const TnDesktopUi::FormRegistrar registro(QStringLiteral("TZuliDMContaRecebida"),
                                          [](DataModule& dm, QWidget* parent) -> QDialog* {
                                            auto* r = dynamic_cast<TZuliDMContaRecebida*>(&dm);
                                            return r ? new TZuliFrmContaRecebida(*r, parent) : nullptr;
                                          });

}  // namespace
